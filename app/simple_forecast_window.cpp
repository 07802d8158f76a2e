#include "app/simple_forecast_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QProxyStyle>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/latin1_text.h"
#include "platform/text.h"

namespace cirrodex {

namespace {
constexpr int kWidth = 315;
constexpr int kHeight = 340;

// Tabs with less room beside their texts, so that all four fit the
// window's width as they did in the original.
class TightTabs final : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 10;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// The lists' texts carry Windows-1252 quotes.
QString cp1252(std::string_view s) { return QString::fromStdString(text::windows1252_to_utf8(s)); }
}  // namespace

TfrmForecastSimp::TfrmForecastSimp(Host& host, std::function<void()> closing_sound, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      host_(host),
      closing_sound_(std::move(closing_sound)) {
  setObjectName(QStringLiteral("frmForecastSimp"));
  setWindowTitle(QStringLiteral("Cirrodex - Forecast - Simple Version"));
  setFixedSize(kWidth, kHeight);
  setFont(dialog_font(font()));

  using Q = ForecastQuestion;
  PageControl1 = new QTabWidget(this);
  auto* tabs = new TightTabs;
  tabs->setParent(PageControl1);
  PageControl1->tabBar()->setStyle(tabs);
  PageControl1->addTab(build_page({Q::Clouds, Q::Sky, Q::Doing}, kSimpleForecastInstruction.data(), false, true),
                       QStringLiteral("Conditions"));
  PageControl1->addTab(build_page({Q::Barometer, Q::Trend, Q::Humidity}, nullptr, true, true),
                       QStringLiteral("Barometer/Humidity"));
  PageControl1->addTab(build_page({Q::WindForce, Q::WindNow, Q::WindBefore}, nullptr, true, true),
                       QStringLiteral("Wind"));
  auto* forecast = new QWidget;
  auto* forecast_layout = new QVBoxLayout(forecast);
  memForecast = new QPlainTextEdit(forecast);
  memForecast->setObjectName(QStringLiteral("memForecast"));
  memForecast->setReadOnly(true);
  memForecast->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  forecast_layout->addWidget(memForecast);
  PageControl1->addTab(forecast, QStringLiteral("Forecast"));

  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(bottom);

  // The sky question means nothing under a cloudless sky.
  auto sky_follows_clouds = [this] {
    const bool cloudy = answers().clouds != "0";
    label(Q::Sky)->setEnabled(cloudy);
    list(Q::Sky)->setEnabled(cloudy);
  };
  label(Q::Sky)->setEnabled(false);
  list(Q::Sky)->setEnabled(false);
  connect(list(Q::Clouds), &QComboBox::currentIndexChanged, this, sky_follows_clouds);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == Forecast) compute();
  });
  connect(btnClose, &QPushButton::clicked, this, [this] {
    if (closing_sound_) closing_sound_();
    close();
  });

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
}

QWidget* TfrmForecastSimp::build_page(std::initializer_list<ForecastQuestion> questions, const char* intro,
                                      bool previous, bool next) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  if (intro != nullptr) {
    auto* note = new QLabel(QString::fromLatin1(intro), page);
    note->setWordWrap(true);
    layout->addWidget(note);
  }
  for (const ForecastQuestion q : questions) {
    const ForecastList& def = simple_forecast_list(q);
    auto* label = new QLabel(cp1252(def.label), page);
    label->setWordWrap(true);
    auto* box = new QComboBox(page);
    for (const std::string& entry : def.entries) box->addItem(cp1252(entry));
    // Unanswered until the user picks: an empty answer.
    box->setCurrentIndex(-1);
    box->setMinimumContentsLength(20);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label->setBuddy(box);
    labels_[static_cast<std::size_t>(q)] = label;
    lists_[static_cast<std::size_t>(q)] = box;
    layout->addWidget(label);
    layout->addWidget(box);
  }
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  const int index = PageControl1->count();
  if (previous) {
    auto* back = new QPushButton(QStringLiteral("<  &Previous"), page);
    connect(back, &QPushButton::clicked, this, [this, index] { PageControl1->setCurrentIndex(index - 1); });
    buttons->addWidget(back);
  }
  buttons->addStretch(1);
  if (next) {
    auto* forward = new QPushButton(QStringLiteral("&Next   >"), page);
    connect(forward, &QPushButton::clicked, this, [this, index] { PageControl1->setCurrentIndex(index + 1); });
    buttons->addWidget(forward);
    next_[static_cast<std::size_t>(index)] = forward;
  }
  layout->addLayout(buttons);
  return page;
}

QPushButton* TfrmForecastSimp::next_button(Page page) const {
  return page < Forecast ? next_[static_cast<std::size_t>(page)] : nullptr;
}

SimpleForecastAnswers TfrmForecastSimp::answers() const {
  auto answer = [this](ForecastQuestion q) {
    const int index = list(q)->currentIndex();
    if (index < 0) return std::string();
    return answer_of(simple_forecast_list(q).entries.at(static_cast<std::size_t>(index)));
  };
  using Q = ForecastQuestion;
  return {answer(Q::Clouds),   answer(Q::Sky),       answer(Q::Doing),   answer(Q::Barometer), answer(Q::Trend),
          answer(Q::Humidity), answer(Q::WindForce), answer(Q::WindNow), answer(Q::WindBefore)};
}

void TfrmForecastSimp::compute() {
  const std::optional<std::string> forecast = simple_forecast(answers());
  if (!forecast) {
    host_.message_box(std::string(kWindUnanswered), MessageKind::Warning, MessageButtons::Ok);
    return;
  }
  // The box shows the text's CR LF as its one line break.
  memForecast->setPlainText(cp1252(text::replace_all(*forecast, "\r\n", "\n")));
}

}  // namespace cirrodex
