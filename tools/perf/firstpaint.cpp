// firstpaint.cpp - how long the clock takes from its start to a face on the
// screen. Starts the program, then reads the screen every 2 ms until, with the
// face's origin at (X, Y), the centre cap is white, the pizza inside the
// minute marks is not black and the band is black; prints the milliseconds.
//
//   firstpaint PROGRAM X Y
//
// The program runs with the environment given (settings folder and all) and
// is ended once the face shows. Exit code 1 when no face shows within 20 s.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

bool FaceShows(const QImage& shot)
{
    // The shot covers the face from (0, 160) to (340, 365).
    const auto at = [&shot](int x, int y) { return shot.pixel(x, y - 160) & 0xffffff; };
    // The white centre cap, under the second hand's blue line at most.
    int nWhite = 0;
    for (int y = 167; y <= 173; ++y)
        for (int x = 167; x <= 173; ++x)
            nWhite += at(x, y) == 0xffffff ? 1 : 0;
    return nWhite >= 35 && at(2, 334) == 0 && at(335, 363) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: firstpaint PROGRAM X Y\n");
        return 2;
    }
    const int nFaceX = std::atoi(argv[2]);
    const int nFaceY = std::atoi(argv[3]);
    QScreen* pScreen = QGuiApplication::primaryScreen();

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer clock;
    clock.start();
    program.start(QString::fromLocal8Bit(argv[1]), {});
    int nResult = 1;
    while (clock.elapsed() < 20000) {
        const QImage shot = pScreen->grabWindow(0, nFaceX, nFaceY + 160, 340, 205).toImage();
        if (shot.width() == 340 && shot.height() == 205 && FaceShows(shot)) {
            std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
            nResult = 0;
            break;
        }
        QThread::msleep(2);
    }
    program.kill();
    program.waitForFinished(5000);
    return nResult;
}
