// orderdlg.h - the made-by-order dialog: compose a pizza from single toppings.
#pragma once

#include "platform/dialogbase.h"

#include <QFont>

class COrderDlg : public DialogBase
{
    Q_OBJECT

public:
    explicit COrderDlg(QWidget* pParent = nullptr);

    // True once OK closed the dialog (g_aTopping and g_nMenu then hold the
    // made-by-order pizza), false once Cancel did. The caller applies it.
    bool m_bOrdered = false;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint(QPainter& painter) override;

private:
    QFont m_fontTitle;
};
