// dialogbase.cpp - dialogs built from control tables.
#include "platform/dialogbase.h"

#include "platform/accessible.h"
#include "platform/updown.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimerEvent>

namespace {

QColor s_colourBackground(0, 0, 0);
QColor s_colourText(255, 255, 255);
// Light enough that the style's darker outline of it keeps a 3:1 contrast with
// black (WCAG 2.1 non-text contrast).
const QColor kFocusColour(120, 190, 255);
std::function<void()> s_helpKey;

// A control that takes text input or a choice, which a label before it names.
bool IsLabelled(ControlKind kind)
{
    return kind == ControlKind::Edit || kind == ControlKind::ListBox || kind == ControlKind::ComboList;
}

// Dialog faces, statics, buttons, check boxes and radios take the program's
// colours; edit fields, lists and combo boxes keep the system's.
void ApplyScheme(QWidget* pWidget, bool bDialogColours)
{
    QPalette palette = QApplication::palette();
    // The style draws the keyboard focus in shades of the highlight colour; on
    // the black dialog face the usual dark blue all but vanishes, so every
    // control takes a light one (selected lines then get dark text on it).
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, kFocusColour);
        palette.setColor(group, QPalette::HighlightedText, QColor(0, 0, 0));
    }
    if (bDialogColours) {
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Window, s_colourBackground);
            palette.setColor(group, QPalette::WindowText, s_colourText);
            palette.setColor(group, QPalette::Button, s_colourBackground);
            palette.setColor(group, QPalette::ButtonText, s_colourText);
            palette.setColor(group, QPalette::Text, s_colourText);
        }
        palette.setColor(QPalette::Disabled, QPalette::Window, s_colourBackground);
        palette.setColor(QPalette::Disabled, QPalette::Button, s_colourBackground);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    } else {
        // Every role counts as set, or the control would inherit the dialog's
        // white text onto its white field.
        palette.setResolveMask(~QPalette::ResolveMask {});
    }
    pWidget->setPalette(palette);
}

} // namespace

ClickableFrame::ClickableFrame(QWidget* pParent)
    : QFrame(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ClickableFrame::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && rect().contains(pEvent->position().toPoint()))
        Press();
    QFrame::mouseReleaseEvent(pEvent);
}

void ClickableFrame::keyPressEvent(QKeyEvent* pEvent)
{
    const int nKey = pEvent->key();
    if (pEvent->modifiers() == Qt::NoModifier || pEvent->modifiers() == Qt::KeypadModifier) {
        if (nKey == Qt::Key_Space || nKey == Qt::Key_Return || nKey == Qt::Key_Enter) {
            Press();
            return;
        }
    }
    QFrame::keyPressEvent(pEvent);
}

void DialogBase::SetDialogColours(QColor background, QColor text)
{
    s_colourBackground = background;
    s_colourText = text;
}

QFont DialogBase::DialogFont()
{
    // Courier New 9 point at 96 dots per inch: a 12-pixel character height.
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    // Whole-pixel advances (7 pixels a character), as the dialog units and the
    // control sizes were laid out for; fractional ones would push the last
    // character of a tight static past its edge.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void DialogBase::ApplyDialogScheme(QWidget* pWindow) { ApplyScheme(pWindow, true); }

void DialogBase::SetTimersFail(bool bFail) { TimerSet::SetAllFail(bFail); }

void DialogBase::SetHelpKeyHandler(std::function<void()> handler) { s_helpKey = std::move(handler); }

void DialogBase::keyPressEvent(QKeyEvent* pEvent)
{
    // F1 reaches a dialog when none of its controls takes it.
    if (pEvent->key() == Qt::Key_F1 && pEvent->modifiers() == Qt::NoModifier && s_helpKey) {
        s_helpKey();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

DialogBase::DialogBase(const DialogTemplate& tmpl, QWidget* pParent)
    : QDialog(pParent)
{
    InstallAccessibleFactory();
    setFont(DialogFont());
    ApplyScheme(this, true);
    setAutoFillBackground(true);
    setWindowTitle(QString::fromUtf8(tmpl.pszCaption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const QRect size = MapDialogRect(0, 0, tmpl.w, tmpl.h);
    setFixedSize(size.size());
    CreateControls(tmpl.controls);
    // The focus ring follows the keyboard focus from control to control.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* pOld, QWidget* pNow) {
        for (QWidget* pWidget : {pOld, pNow})
            if (pWidget && pWidget != this && isAncestorOf(pWidget))
                update(FocusRingRect(pWidget));
    });
}

QRect DialogBase::FocusRingRect(const QWidget* pControl) const
{
    constexpr int kRingGap = 2;
    return QRect(pControl->mapTo(this, QPoint(0, 0)), pControl->size()).adjusted(-kRingGap, -kRingGap, kRingGap, kRingGap);
}

DialogBase::~DialogBase()
{
    // The controls, deleted after this part of the object, still move the focus.
    disconnect(m_focusWatch);
    RunDestroy();
}

QRect DialogBase::MapDialogRect(int x, int y, int w, int h) const
{
    // Horizontal base unit: the average width of the 52 Latin letters; vertical:
    // the font's height. Four horizontal and eight vertical units per base unit.
    static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics metrics(DialogFont());
    const int nBaseX = (metrics.horizontalAdvance(kLetters) / 26 + 1) / 2;
    const int nBaseY = metrics.height();
    auto mulDiv = [](int a, int b, int c) { return static_cast<int>((static_cast<long long>(a) * b + c / 2) / c); };
    const int left = mulDiv(x, nBaseX, 4);
    const int top = mulDiv(y, nBaseY, 8);
    const int right = mulDiv(x + w, nBaseX, 4);
    const int bottom = mulDiv(y + h, nBaseY, 8);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void DialogBase::CreateControls(std::span<const ControlRow> controls)
{
    QLineEdit* pLastEdit = nullptr;
    // A label ending in ':' names the field that follows it (its buddy), for
    // screen readers and for its access key.
    QLabel* pPendingLabel = nullptr;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlRow& row = controls[i];
        const QString text = QString::fromUtf8(row.pszText ? row.pszText : "");
        QWidget* pWidget = nullptr;
        bool bDialogColours = true;
        const QString name = QLatin1String(row.pszName);
        switch (row.kind) {
        case ControlKind::Static:
        case ControlKind::StaticCenter: {
            auto* pLabel = new QLabel(text, this);
            pLabel->setAlignment((row.kind == ControlKind::StaticCenter ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
            pLabel->setTextFormat(Qt::PlainText);
            pWidget = pLabel;
            break;
        }
        case ControlKind::Picture: {
            auto* pLabel = new QLabel(this);
            pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            pWidget = pLabel;
            break;
        }
        case ControlKind::BlackFrame:
        case ControlKind::WhiteFrame: {
            QFrame* pFrame = nullptr;
            if (row.style & kNotify) {
                pFrame = new ClickableFrame(this);
            } else {
                pFrame = new QFrame(this);
            }
            pFrame->setFrameShape(QFrame::Box);
            pFrame->setLineWidth(1);
            QPalette palette = pFrame->palette();
            palette.setColor(QPalette::WindowText, row.kind == ControlKind::WhiteFrame ? Qt::white : Qt::black);
            pFrame->setPalette(palette);
            pWidget = pFrame;
            break;
        }
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* pButton = new QPushButton(text, this);
            pButton->setDefault(row.kind == ControlKind::DefPushButton);
            pButton->setAutoDefault(false);
            if (name == QLatin1String("ok"))
                connect(pButton, &QPushButton::clicked, this, [this] { OnOK(); });
            else if (name == QLatin1String("cancel"))
                connect(pButton, &QPushButton::clicked, this, [this] { OnCancel(); });
            pWidget = pButton;
            break;
        }
        case ControlKind::CheckBox: {
            auto* pBox = new QCheckBox(text, this);
            pWidget = pBox;
            break;
        }
        case ControlKind::Radio: {
            auto* pRadio = new QRadioButton(text, this);
            pWidget = pRadio;
            break;
        }
        case ControlKind::Edit: {
            // A field with a spin control after it is that control's field.
            const bool bSpun = i + 1 < controls.size() && controls[i + 1].kind == ControlKind::Spin;
            QLineEdit* pEdit = bSpun ? new SpinField(text, this) : new QLineEdit(text, this);
            pLastEdit = pEdit;
            bDialogColours = false;
            pWidget = pEdit;
            break;
        }
        case ControlKind::ListBox: {
            auto* pList = new QListWidget(this);
            pList->setSelectionMode(QAbstractItemView::SingleSelection);
            pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            SpeakCurrentItemOnFocus(pList);
            bDialogColours = false;
            pWidget = pList;
            break;
        }
        case ControlKind::ComboList: {
            auto* pCombo = new QComboBox(this);
            bDialogColours = false;
            pWidget = pCombo;
            break;
        }
        case ControlKind::Spin: {
            auto* pSpin = new UpDownControl(this);
            pSpin->SetBuddy(pLastEdit);
            pWidget = pSpin;
            break;
        }
        }
        if (pPendingLabel && IsLabelled(row.kind))
            pPendingLabel->setBuddy(pWidget);
        pPendingLabel = nullptr;
        if (row.kind == ControlKind::Static && text.endsWith(QLatin1Char(':')))
            pPendingLabel = qobject_cast<QLabel*>(pWidget);
        ApplyScheme(pWidget, bDialogColours);
        if (row.kind == ControlKind::BlackFrame || row.kind == ControlKind::WhiteFrame) {
            // A frame keeps its own colour rather than the dialog's text colour:
            // a visible black frame vanishes on the black dialog face.
            QPalette palette = pWidget->palette();
            palette.setColor(QPalette::WindowText, row.kind == ControlKind::WhiteFrame ? Qt::white : Qt::black);
            pWidget->setPalette(palette);
        }
        if (row.kind == ControlKind::CheckBox || row.kind == ControlKind::Radio) {
            // The box or circle keeps the system's look, a black mark on white,
            // beside the label's dialog colours.
            QPalette palette = pWidget->palette();
            for (const auto group : {QPalette::Active, QPalette::Inactive}) {
                palette.setColor(group, QPalette::Base, QColor(255, 255, 255));
                palette.setColor(group, QPalette::Text, QColor(0, 0, 0));
            }
            pWidget->setPalette(palette);
        }
        pWidget->setObjectName(name);
        QRect rect = MapDialogRect(row.x, row.y, row.w, row.h);
        if (row.kind == ControlKind::ComboList) // the height given includes the drop-down list
            rect.setHeight(pWidget->sizeHint().height());
        pWidget->setGeometry(rect);
        if (row.style & kDisabled)
            pWidget->setEnabled(false);
        if (row.style & kHidden)
            pWidget->hide();
        m_named.insert(name, pWidget);
    }
    // A spin control sits at the right edge of its edit field and overlaps it.
    for (QWidget* pWidget : findChildren<UpDownControl*>(Qt::FindDirectChildrenOnly)) {
        if (auto* pSpin = qobject_cast<UpDownControl*>(pWidget); pSpin && pSpin->Buddy()) {
            const QRect edit = pSpin->Buddy()->geometry();
            const int w = pSpin->width();
            pSpin->setGeometry(edit.right() - w + 1, edit.top(), w, edit.height());
            pSpin->raise();
        }
    }
}

bool DialogBase::InitDialog()
{
    if (m_bInitialised)
        return true;
    m_bInitialised = true;
    return OnInitDialog();
}

int DialogBase::DoModal()
{
    // A dialog that could not be set up does not run.
    if (!InitDialog()) {
        RunDestroy();
        return QDialog::Rejected;
    }
    return exec();
}

bool DialogBase::Create(QWidget* pOwner)
{
    m_bModeless = true;
    setParent(pOwner, windowFlags() | Qt::Dialog);
    setModal(false);
    m_bInitialised = true;
    // A window that could not be set up (a warning has said why) goes again.
    if (!OnInitDialog()) {
        EndDialog(QDialog::Rejected);
        return false;
    }
    show();
    return true;
}

void DialogBase::EndDialog(int nResult)
{
    if (m_bModeless) {
        RunDestroy();
        hide();
        deleteLater();
        return;
    }
    done(nResult);
}

void DialogBase::done(int nResult)
{
    QDialog::done(nResult);
    RunDestroy();
}

void DialogBase::RunDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    OnDestroy();
    m_timers.KillAll();
}

void DialogBase::SetControlName(QWidget* pWidget, const QString& name)
{
    if (!pWidget)
        return;
    pWidget->setAccessibleName(name);
    // A combo box's list is the same choice.
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
        pCombo->view()->setAccessibleName(name);
    // The spin control of a field changes what the field holds.
    for (UpDownControl* pSpin : findChildren<UpDownControl*>(Qt::FindDirectChildrenOnly))
        if (pSpin->Buddy() == pWidget)
            pSpin->SetSubject(name);
}

int DialogBase::SetTimer(int nIdEvent, int nElapse) { return m_timers.Set(nIdEvent, nElapse, false); }

void DialogBase::KillTimer(int nIdEvent) { m_timers.Kill(nIdEvent); }

void DialogBase::timerEvent(QTimerEvent* pEvent)
{
    if (const int nId = m_timers.IdOf(*pEvent)) {
        OnTimer(nId);
        return;
    }
    QDialog::timerEvent(pEvent);
}

void DialogBase::paintEvent(QPaintEvent* pEvent)
{
    QDialog::paintEvent(pEvent);
    QPainter painter(this);
    OnPaint(painter);
    // Once the keyboard has moved the focus, a light ring round the control
    // that has it shows where keys go: the style's own focus marks are too dark
    // to see on the black face.
    QWidget* pFocus = focusWidget();
    if (pFocus && pFocus != this && pFocus->isVisible() && testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(kFocusColour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(FocusRingRect(pFocus)).adjusted(1, 1, -1, -1));
    }
}

void DialogBase::DrawTitleFrame(QPainter& painter, const QWidget* pPlaceholder) const
{
    const QRect rect = pPlaceholder ? pPlaceholder->geometry() : QRect();
    if (rect.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    painter.setBrush(QColor(0, 0, 0));
    // Windows draws the outline inside the rectangle; so do we.
    painter.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 4, 4);
    painter.restore();
}

QFont DialogBase::MakeBoldTitle(QWidget* pWidget)
{
    if (!pWidget)
        return font();
    QFont bold = pWidget->font();
    bold.setWeight(QFont::Bold);
    pWidget->setFont(bold);
    pWidget->update();
    return bold;
}
