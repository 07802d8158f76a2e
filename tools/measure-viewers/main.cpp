// measure-textbrowser PAGE, measure-webengine PAGE: loads a local page in a
// fresh process with Qt's rich-text browser or with Qt WebEngine and prints
// the time from the start of main to the page shown, the time from the
// making of the viewer to the page shown, and the memory of the
// process and of every process it started (WebEngine's renderer and GPU
// processes) at that moment.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextBrowser>
#include <QTimer>
#ifdef MEASURE_WEBENGINE
#include <QWebEngineView>
#endif
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// The proportional set size: shared pages split between the processes that
// share them, so the processes' figures add up.
long pss_kib(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("Pss:", 0) == 0) return std::stol(line.substr(4));
  return 0;
}

int parent_of(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  char state;
  int ppid = -1;
  rest >> state >> ppid;
  return ppid;
}

// This process and its descendants.
long tree_pss_kib() {
  std::set<int> tree{static_cast<int>(QCoreApplication::applicationPid())};
  bool grew = true;
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
  while (grew) {
    grew = false;
    for (const QString& e : entries) {
      bool ok = false;
      const int pid = e.toInt(&ok);
      if (ok && !tree.count(pid) && tree.count(parent_of(pid))) grew = tree.insert(pid).second;
    }
  }
  long sum = 0;
  for (const int pid : tree) sum += pss_kib(pid);
  std::printf("processes=%zu ", tree.size());
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PAGE.html\n", argv[0]);
    return 2;
  }
  const QString page = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  // From the making of the viewer: what opening the window costs in a
  // program that runs already.
  const qint64 before_view = clock.elapsed();
  auto report = [&] {
    const qint64 ms = clock.elapsed();
    const long kib = tree_pss_kib();
    std::printf("shown_ms=%lld view_ms=%lld pss_kib=%ld\n", static_cast<long long>(ms),
                static_cast<long long>(ms - before_view), kib);
    QCoreApplication::quit();
  };
#ifndef MEASURE_WEBENGINE
  {
    auto* view = new QTextBrowser;
    view->resize(536, 330);
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    view->setHtml(QString::fromLatin1(file.readAll()));
    view->show();
    // Shown once the event loop has painted it.
    QTimer::singleShot(0, report);
  }
#else
  {
    auto* view = new QWebEngineView;
    view->resize(536, 330);
    QObject::connect(view, &QWebEngineView::loadFinished, [&](bool) { QTimer::singleShot(0, report); });
    view->load(QUrl::fromLocalFile(page));
    view->show();
  }
#endif
  return app.exec();
}
