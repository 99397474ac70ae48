// baresecond.cpp - the floor for the clock's idle cost: a bare Qt window of the
// clock's size that wakes once a second, just after the wall clock's second
// changes, and repaints three 60 x 60 boxes, as the clock's hands would.
#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>

namespace {

class Window : public QWidget
{
public:
    Window()
    {
        setWindowTitle(QStringLiteral("baresecond"));
        resize(340, 365);
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        Arm();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), (m_nSecond % 2) ? Qt::darkGray : Qt::gray);
    }

private:
    void Arm() { m_timer.start(1000 - static_cast<int>(QDateTime::currentMSecsSinceEpoch() % 1000) + 2); }

    void Tick()
    {
        m_nSecond = QTime::currentTime().second();
        QRegion boxes;
        for (int k = 0; k < 3; ++k)
            boxes += QRect(40 + 80 * k, 100, 60, 60);
        repaint(boxes);
        Arm();
    }

    QTimer m_timer;
    int m_nSecond = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Window window;
    window.show();
    return app.exec();
}
