// soundrow.h - the row of a dialog that shows an alarm's or the chimes' sound
// and changes it: the sound's name ("Bell" for the built-in one, else the
// file's, "(missing) name.mp3" for a file that is gone), "So&und..." with the
// choice of a file or the built-in bell, and "&Play", which plays the sound
// once as it would ring (pressed again, another line chosen or the dialog
// closed, it stops).
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <string>

class Announcer;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;
class SoundChooser;

class SoundRow : public QObject
{
    Q_OBJECT

public:
    // The row's controls, which the dialog made from its rows.
    struct Controls
    {
        QLabel* pName = nullptr;
        QPushButton* pChoose = nullptr;
        QPushButton* pPlay = nullptr;
    };
    // How the sound rings: the start folder's file and the built-in sound it
    // falls back to, and how long it may last (0: to its end).
    struct Ring
    {
        const char* pszStartFolderFile = "alarm.wav";
        int nBuiltinId = 0;
        int nLongestSeconds = 0;
    };

    // strCaption titles the file chooser; strFolder is where it opens (the
    // folder a sound was last chosen in).
    SoundRow(QWidget* pDialog, const Controls& controls, const Ring& ring, const QString& strCaption,
             const QString& strFolder);
    ~SoundRow() override;

    // Shows a sound as it stands (empty: the built-in one); nothing is told.
    void Show(const std::string& strPath);
    // The sound shown: a file's absolute path, or empty for the built-in one.
    const std::string& Sound() const { return m_strSound; }
    // Where the chooser last opened, or picked a file.
    const QString& Folder() const { return m_strFolder; }
    bool IsPlaying() const { return m_nPlaying != 0; }
    // Stops its sound, if that is still the one playing.
    void StopPlaying();

    // What the row shows for a sound: "Bell", the file's name, or
    // "(missing) name" for a file that is not there.
    static QString DisplayName(const std::string& strPath, bool bMissing);

signals:
    // The user chose another sound (a file, or the bell).
    void changed();

private:
    void Choose(const std::string& strPath);
    void UpdateName();
    void OnPlay();
    void FollowPlaying();

    Controls m_controls;
    Ring m_ring;
    QString m_strCaption;
    QString m_strFolder;
    std::string m_strSound;
    bool m_bMissing = false;
    QMenu* m_pMenu;
    QAction* m_pChooseFile;
    QAction* m_pBell;
    SoundChooser* m_pChooser;
    Announcer* m_pAnnouncer;
    // The sound Play started (SoundPlayer's number; 0: none), watched while it plays.
    unsigned m_nPlaying = 0;
    QTimer m_playWatch;
};
