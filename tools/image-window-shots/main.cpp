// image-window-shots: the image window on a real X server (run it under
// xvfb-run), playing an animated GIF at two speeds, photographed from the
// screen. For each speed it writes OUT_DIR/image-window-PERCENT.png, a
// strip of four pictures of the screen taken 200 ms apart, so that how
// far the animation moved in that time can be seen. Without a GIF of its
// own it plays a loop of twelve numbered frames, 100 ms each.
//
//   image-window-shots OUT_DIR [FILE.gif]
#include <gif_lib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/image_window.h"
#include "images/image_window.h"
#include "platform/fakes/fake_data_files.h"
#include "platform/fakes/fake_host.h"
#include "platform/fakes/fake_http.h"
#include "platform/fakes/memory_settings_store.h"
#include "platform/files.h"

namespace {

using namespace cirrodex;

int append(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  return length;
}

// Twelve frames of 240 x 180: the frame's number, a bar as long as the
// number and a dot going round, in four colours; 100 ms each, for ever.
std::string numbered_loop() {
  const std::vector<QRgb> colours = {qRgb(0, 0, 64), qRgb(255, 255, 255), qRgb(0, 200, 0), qRgb(255, 64, 64)};
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append, &error);
  std::vector<GifColorType> map_colours;
  map_colours.reserve(colours.size());
  for (const QRgb c : colours)
    map_colours.push_back(
        {static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)), static_cast<GifByteType>(qBlue(c))});
  ColorMapObject* map = GifMakeMapObject(4, map_colours.data());
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 240, 180, 2, 0, map);
  const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  const GifByteType loop[] = {1, 0, 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(gif, sizeof netscape, netscape);
  EGifPutExtensionBlock(gif, sizeof loop, loop);
  EGifPutExtensionTrailer(gif);
  for (int f = 1; f <= 12; ++f) {
    QImage frame(240, 180, QImage::Format_RGB32);
    frame.fill(colours[0]);
    QPainter p(&frame);
    QFont font("DejaVu Sans", 60, QFont::Bold);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(colours[1]);
    p.drawText(QRect(0, 0, 240, 130), Qt::AlignCenter, QString::number(f));
    p.fillRect(10, 140, f * 18, 14, colours[2]);
    const double angle = f * 30 * 3.14159265 / 180;
    p.setBrush(QColor(colours[3]));
    p.setPen(Qt::NoPen);
    p.drawRect(static_cast<int>(200 + 25 * std::sin(angle)) - 6, static_cast<int>(40 - 25 * std::cos(angle)) - 6, 12,
               12);
    p.end();
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = 10;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&control, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    EGifPutImageDesc(gif, 0, 0, 240, 180, false, nullptr);
    std::vector<GifByteType> row(240);
    for (int y = 0; y < 180; ++y) {
      for (int x = 0; x < 240; ++x) {
        const QRgb c = frame.pixel(x, y) | 0xFF000000u;
        GifByteType index = 0;
        for (std::size_t i = 0; i < colours.size(); ++i)
          if ((colours[i] | 0xFF000000u) == c) index = static_cast<GifByteType>(i);
        row[static_cast<std::size_t>(x)] = index;
      }
      EGifPutLine(gif, row.data(), 240);
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

void wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: image-window-shots OUT_DIR [FILE.gif]\n");
    return 2;
  }
  const std::string out_dir = argv[1];
  const std::string gif = argc == 3 ? read_whole_file(argv[2]).bytes.value_or("") : numbered_loop();

  fakes::CallLog log;
  fakes::FakeHost host(log);
  fakes::MemorySettingsStore store;
  Settings settings(store, host);
  fakes::FakeDataFiles files(log);
  fakes::FakeHttpTransfer ick(log, "ickHTTP2", &files);
  fakes::FakeHttpTransfer nm(log, "NMHTTP2");
  std::string received, automatic;
  int timeout = 1000;
  ImageWindowLogic logic({settings, host, files, ick, nm}, {received, automatic, timeout});
  QWidget main_window;
  TfrmImage window(logic, host, &main_window, {});
  logic.set_view(&window);
  ick.script_body("http://img.test/loop.gif", gif);

  for (const int speed : {100, 400}) {
    logic.request = {"http://img.test/loop.gif", "Cirrodex - Animated test loop at " + std::to_string(speed) + "%",
                     "loop.gif"};
    logic.do_image();
    window.move(20, 20);
    logic.choose_speed(speed);
    wait(700);  // shown, placed and decorated
    QScreen* screen = QGuiApplication::primaryScreen();
    std::vector<QPixmap> shots;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 4; ++i) {
      while (t.elapsed() < qint64{i} * 200) wait(1);
      shots.push_back(screen->grabWindow(0, 0, 0, 420, 400));
    }
    QImage strip(4 * 420 + 3 * 8, 400 + 24, QImage::Format_RGB32);
    strip.fill(Qt::darkGray);
    QPainter p(&strip);
    p.setPen(Qt::white);
    for (int i = 0; i < 4; ++i) {
      p.drawPixmap(i * 428, 24, shots[static_cast<std::size_t>(i)]);
      p.drawText(i * 428 + 4, 17,
                 QString("speed %1%, t = %2 ms, frame interval %3 ms")
                     .arg(speed)
                     .arg(i * 200)
                     .arg(window.frame_interval_ms()));
    }
    p.end();
    const std::string path = out_dir + "/image-window-" + std::to_string(speed) + ".png";
    if (!strip.save(QString::fromStdString(path))) {
      std::fprintf(stderr, "image-window-shots: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  // The Animation menu with its speeds open, the chosen one checked.
  QMenu* speeds = qobject_cast<QMenu*>(window.speed_item(400)->parent());
  QMenu* animation = speeds != nullptr ? qobject_cast<QMenu*>(speeds->menuAction()->parent()) : nullptr;
  if (animation != nullptr) {
    animation->popup(window.mapToGlobal(QPoint(90, 0)));
    wait(300);
    animation->setActiveAction(speeds->menuAction());
    speeds->popup(animation->geometry().topRight());
    wait(300);
    const std::string path = out_dir + "/image-window-speed-menu.png";
    QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 560, 400).save(QString::fromStdString(path));
    std::printf("%s\n", path.c_str());
    speeds->hide();
    animation->hide();
  }
  logic.close_window();
  return 0;
}
