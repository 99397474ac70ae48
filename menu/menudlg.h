// menudlg.h - the menu dialog: pick one named pizza from the sectioned menu.
#pragma once

#include "platform/dialogbase.h"

#include <QFont>

#include <array>

class QLabel;

class CMenuDlg : public DialogBase
{
    Q_OBJECT

public:
    explicit CMenuDlg(QWidget* pParent = nullptr);

    // True once OK closed the dialog (g_nMenu then holds the new choice),
    // false once Cancel did. The caller applies the choice.
    bool m_bOrdered = false;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint(QPainter& painter) override;

private:
    void CreateHeadings();
    void UpdateSpecialHeading();

    QFont m_fontTitle;
    std::array<QLabel*, 7> m_headings {};
};
