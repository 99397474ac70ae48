// accessible.cpp - accessibility interfaces of the program's own widgets.
#include "platform/accessible.h"

#include "platform/accessiblefields.h"
#include "platform/announcer.h"
#include "platform/clientarea.h"
#include "platform/updown.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace {

// Reports the widget's role and presses it on the "Press" action.
class PressableAccessible : public QAccessibleWidget
{
public:
    PressableAccessible(QWidget* pWidget, Pressable* pPressable)
        : QAccessibleWidget(pWidget, pPressable->AccessibleRole())
        , m_pPressable(pPressable)
    {
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            m_pPressable->Press();
    }

private:
    Pressable* m_pPressable;
};

// A window with the role it gives itself.
class WindowKindAccessible : public QAccessibleWidget
{
public:
    WindowKindAccessible(QWidget* pWidget, const AccessibleWindowKind* pKind)
        : QAccessibleWidget(pWidget, pKind->AccessibleRole())
        , m_pKind(pKind)
    {
    }

    QAccessible::Role role() const override { return m_pKind->AccessibleRole(); }

private:
    const AccessibleWindowKind* m_pKind;
};

QAccessibleInterface* Factory(const QString& /*className*/, QObject* pObject)
{
    auto* pWidget = qobject_cast<QWidget*>(pObject);
    if (!pWidget)
        return nullptr;
    if (auto* pPressable = dynamic_cast<Pressable*>(pWidget))
        return new PressableAccessible(pWidget, pPressable);
    if (const auto* pKind = dynamic_cast<const AccessibleWindowKind*>(pWidget))
        return new WindowKindAccessible(pWidget, pKind);
    // The clock face is one element, a label whose name tells the time (the
    // desktop's accessibility bus has no role for a clock).
    if (qobject_cast<ClientArea*>(pWidget))
        return new QAccessibleWidget(pWidget, QAccessible::StaticText);
    if (qobject_cast<Announcer*>(pWidget))
        return new QAccessibleWidget(pWidget, QAccessible::Notification);
    if (auto* pField = qobject_cast<SpinField*>(pWidget))
        return new SpinFieldAccessible(pField);
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
        return new ChoiceAccessible(pCombo);
    return nullptr;
}

// Tells screen readers that the list's current line has the focus whenever
// the list takes it.
class CurrentItemOnFocus : public QObject
{
public:
    explicit CurrentItemOnFocus(QAbstractItemView* pView)
        : QObject(pView)
        , m_pView(pView)
    {
        pView->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // Qt tells of the list's own focus after its focus-in event: the line
        // follows once that is done, so that it is the last word.
        if (pWatched == m_pView && pEvent->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(this, &CurrentItemOnFocus::TellCurrentItem, Qt::QueuedConnection);
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    void TellCurrentItem()
    {
        const QModelIndex current = m_pView->currentIndex();
        if (!m_pView->hasFocus() || !current.isValid() || !QAccessible::isActive())
            return;
        // A list's children are its lines, in the order of the rows.
        QAccessibleEvent event(m_pView, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }

    QAbstractItemView* m_pView;
};

} // namespace

void InstallAccessibleFactory()
{
    static const bool s_bInstalled = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)s_bInstalled;
}

void SpeakCurrentItemOnFocus(QAbstractItemView* pView) { new CurrentItemOnFocus(pView); }

void NotifyValueChanged(QObject* pField, int nValue)
{
    QAccessibleValueChangeEvent event(pField, nValue);
    QAccessible::updateAccessibility(&event);
}
