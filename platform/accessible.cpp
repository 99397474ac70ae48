// accessible.cpp - accessibility interfaces of the program's own widgets.
#include "platform/accessible.h"

#include "platform/clientarea.h"

#include <QAccessibleWidget>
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

QAccessibleInterface* Factory(const QString& /*className*/, QObject* pObject)
{
    auto* pWidget = qobject_cast<QWidget*>(pObject);
    if (!pWidget)
        return nullptr;
    if (auto* pPressable = dynamic_cast<Pressable*>(pWidget))
        return new PressableAccessible(pWidget, pPressable);
    // The clock face is one element, a label whose name tells the time (the
    // desktop's accessibility bus has no role for a clock).
    if (qobject_cast<ClientArea*>(pWidget))
        return new QAccessibleWidget(pWidget, QAccessible::StaticText);
    return nullptr;
}

} // namespace

void InstallAccessibleFactory()
{
    static const bool s_bInstalled = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)s_bInstalled;
}
