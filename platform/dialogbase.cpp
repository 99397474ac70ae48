// dialogbase.cpp - dialogs made from rows of controls, with the program's title.
#include "platform/dialogbase.h"

#include "platform/accessible.h"
#include "platform/updown.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

QColor s_colourBackground(0, 0, 0);
QColor s_colourText(255, 255, 255);
// Light enough that the style's darker outline of it keeps a 3:1 contrast with
// black (WCAG 2.1 non-text contrast).
const QColor kFocusColour(120, 190, 255);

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

QString TextOf(const ControlRow& row) { return QString::fromUtf8(row.pszText ? row.pszText : ""); }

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

DialogBase::DialogBase(const DialogTemplate& tmpl, QWidget* pParent)
    : QDialog(pParent)
{
    InstallAccessibleFactory();
    setFont(DialogFont());
    ApplyScheme(this, true);
    setAutoFillBackground(true);
    setWindowTitle(QString::fromUtf8(tmpl.pszCaption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(MapDialogRect(0, 0, tmpl.w, tmpl.h).size());
    // The focus ring follows the keyboard focus from control to control.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* pOld, QWidget* pNow) {
        for (QWidget* pWidget : {pOld, pNow})
            if (pWidget && pWidget != this && isAncestorOf(pWidget))
                update(FocusRingRect(pWidget));
    });
}

DialogBase::~DialogBase()
{
    // The controls, deleted after this part of the object, still move the focus.
    disconnect(m_focusWatch);
}

QRect DialogBase::FocusRingRect(const QWidget* pControl) const
{
    constexpr int kRingGap = 2;
    return QRect(pControl->mapTo(this, QPoint(0, 0)), pControl->size()).adjusted(-kRingGap, -kRingGap, kRingGap, kRingGap);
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

void DialogBase::PlaceControl(QWidget* pControl, const ControlRow& row, bool bDialogColours)
{
    ApplyScheme(pControl, bDialogColours);
    pControl->setObjectName(QLatin1String(row.pszName));
    pControl->setGeometry(MapDialogRect(row.x, row.y, row.w, row.h));
    if (row.style & kDisabled)
        pControl->setEnabled(false);
    if (row.style & kHidden)
        pControl->hide();
    // A label waits for the control right after it, and names it only if that
    // is a field, a list or a combo box (see PlaceLabelled).
    m_pPendingLabel = nullptr;
}

template <class T> T* DialogBase::Place(T* pControl, const ControlRow& row, bool bDialogColours)
{
    PlaceControl(pControl, row, bDialogColours);
    return pControl;
}

template <class T> T* DialogBase::PlaceLabelled(T* pControl, const ControlRow& row)
{
    QLabel* pLabel = m_pPendingLabel;
    Place(pControl, row, false);
    if (pLabel)
        pLabel->setBuddy(pControl);
    return pControl;
}

QLabel* DialogBase::AddStatic(const ControlRow& row)
{
    auto* pLabel = new QLabel(TextOf(row), this);
    pLabel->setAlignment(((row.style & kCentred) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    pLabel->setTextFormat(Qt::PlainText);
    Place(pLabel, row);
    // A label ending in ':' names the field that follows it (its buddy), for
    // screen readers and for its access key.
    if (!(row.style & kCentred) && pLabel->text().endsWith(QLatin1Char(':')))
        m_pPendingLabel = pLabel;
    return pLabel;
}

QLabel* DialogBase::AddTitle(const ControlRow& row)
{
    QLabel* pTitle = AddStatic(ControlRow {row.pszName, row.x, row.y, row.w, row.h, row.pszText, row.style | kCentred});
    m_fontTitle = pTitle->font();
    m_fontTitle.setWeight(QFont::Bold);
    pTitle->setFont(m_fontTitle);
    return pTitle;
}

QFrame* DialogBase::AddTitleFrame(const ControlRow& row)
{
    QFrame* pFrame = AddFrame(row);
    m_pTitleFrame = pFrame;
    return pFrame;
}

namespace {

// A frame keeps its own colour rather than the dialog's text colour: a
// visible black frame vanishes on the black dialog face.
void SetFrameColour(QFrame* pFrame, bool bWhite)
{
    pFrame->setFrameShape(QFrame::Box);
    pFrame->setLineWidth(1);
    QPalette palette = pFrame->palette();
    palette.setColor(QPalette::WindowText, bWhite ? Qt::white : Qt::black);
    pFrame->setPalette(palette);
}

} // namespace

QFrame* DialogBase::AddFrame(const ControlRow& row)
{
    auto* pFrame = Place(new QFrame(this), row);
    SetFrameColour(pFrame, row.style & kWhite);
    return pFrame;
}

ClickableFrame* DialogBase::AddLink(const ControlRow& row)
{
    auto* pFrame = Place(new ClickableFrame(this), row);
    SetFrameColour(pFrame, row.style & kWhite);
    return pFrame;
}

QPushButton* DialogBase::AddButton(const ControlRow& row)
{
    auto* pButton = new QPushButton(TextOf(row), this);
    pButton->setDefault(row.style & kDefault);
    pButton->setAutoDefault(false);
    const QLatin1String name(row.pszName);
    if (name == QLatin1String("ok"))
        connect(pButton, &QPushButton::clicked, this, &DialogBase::accept);
    else if (name == QLatin1String("cancel"))
        connect(pButton, &QPushButton::clicked, this, &DialogBase::reject);
    return Place(pButton, row);
}

namespace {

// The box or circle keeps the system's look, a black mark on white, beside
// the label's dialog colours.
void SetIndicatorColours(QWidget* pButton)
{
    QPalette palette = pButton->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, QColor(255, 255, 255));
        palette.setColor(group, QPalette::Text, QColor(0, 0, 0));
    }
    pButton->setPalette(palette);
}

} // namespace

QCheckBox* DialogBase::AddCheckBox(const ControlRow& row)
{
    auto* pBox = Place(new QCheckBox(TextOf(row), this), row);
    SetIndicatorColours(pBox);
    return pBox;
}

QRadioButton* DialogBase::AddRadio(const ControlRow& row)
{
    auto* pRadio = Place(new QRadioButton(TextOf(row), this), row);
    SetIndicatorColours(pRadio);
    return pRadio;
}

QLineEdit* DialogBase::AddEdit(const ControlRow& row) { return PlaceLabelled(new QLineEdit(TextOf(row), this), row); }

SpinField* DialogBase::AddSpinField(const ControlRow& row) { return PlaceLabelled(new SpinField(TextOf(row), this), row); }

UpDownControl* DialogBase::AddSpin(const ControlRow& row, SpinField* pField)
{
    auto* pSpin = Place(new UpDownControl(this), row);
    pSpin->SetBuddy(pField);
    // A spin control sits at the right edge of its edit field and overlaps it.
    const QRect edit = pField->geometry();
    pSpin->setGeometry(edit.right() - pSpin->width() + 1, edit.top(), pSpin->width(), edit.height());
    return pSpin;
}

QListWidget* DialogBase::AddList(const ControlRow& row)
{
    auto* pList = PlaceLabelled(new QListWidget(this), row);
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SpeakCurrentItemOnFocus(pList);
    return pList;
}

QComboBox* DialogBase::AddCombo(const ControlRow& row)
{
    auto* pCombo = PlaceLabelled(new QComboBox(this), row);
    // The height of the row includes the drop-down list.
    pCombo->resize(pCombo->width(), pCombo->sizeHint().height());
    return pCombo;
}

void DialogBase::accept()
{
    emit confirmed();
    QDialog::accept();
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

void DialogBase::paintEvent(QPaintEvent* pEvent)
{
    QDialog::paintEvent(pEvent);
    QPainter painter(this);
    DrawTitleFrame(painter);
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

void DialogBase::DrawTitleFrame(QPainter& painter) const
{
    const QRect rect = m_pTitleFrame ? m_pTitleFrame->geometry() : QRect();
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
