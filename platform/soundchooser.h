// soundchooser.h - asks the user for a sound file: the desktop's own file
// chooser through the XDG desktop portal where the session bus has one, else
// Qt's own file dialog. (Qt's portal dialog waits on the portal, and shows
// nothing at all where none answers.)
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

class SoundChooser : public QObject
{
    Q_OBJECT

public:
    // The chooser belongs to pWindow, which it keeps from input while open.
    explicit SoundChooser(QWidget* pWindow);
    ~SoundChooser() override;

    // Opens the chooser with that caption in strFolder (empty: the user's
    // music folder, else the home folder), once it is known whether a portal
    // is there; chosen tells the file picked. A chooser already open stays.
    void Open(const QString& strCaption, const QString& strFolder);
    bool IsOpen() const;

    // "Sounds (*.wav *.flac *.ogg *.oga *.opus *.mp3)": the formats the clock
    // plays, as the chooser offers them first.
    static QString Filter();

    // Tests: whether a portal is taken to be there; nothing asks the bus.
    static void SetPortalForTests(std::optional<bool> bPresent);

signals:
    void chosen(const QString& strPath);

private:
    void Show(bool bPortal, const QString& strCaption, const QString& strFolder);

    QWidget* m_pWindow;
    QPointer<QFileDialog> m_pDialog;
    bool m_bOpening = false;
};
