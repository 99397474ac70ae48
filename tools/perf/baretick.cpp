// baretick.cpp - the floor for the clock's idle cost: a bare Qt window of the
// clock's size whose 100 ms timer reads the time and does nothing else.
#include <QApplication>
#include <QTime>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("baretick"));
    window.resize(340, 365);
    window.show();

    int nLastSecond = -1;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&nLastSecond] {
        nLastSecond = QTime::currentTime().second();
    });
    timer.start(100);
    const int nResult = app.exec();
    return nResult + (nLastSecond > 60 ? 1 : 0);
}
