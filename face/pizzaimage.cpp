// pizzaimage.cpp - the composed pizza: bitmap, dial marks and scattered toppings.
#include "ui/clockdlg.h"

#include "menu/core/catalogue.h"

bool CClockDlg::ApplyPizzaChoice()
{
    if (g_nMenu == -1) {
        ComposePizzaImage();
        return true;
    }
    return ApplyMenuRecipe();
}

bool CClockDlg::ApplyMenuRecipe()
{
    if (g_nMenu < 0 || g_nMenu > 32)
        return false;
    for (int nSlot = 0; nSlot < kToppingCount; ++nSlot)
        g_aTopping[static_cast<std::size_t>(nSlot)] = HasTopping(nSlot, g_nMenu) ? 1 : 0;
    ComposePizzaImage();
    return true;
}

void CClockDlg::ComposePizzaImage()
{
    const QImage pizza(QStringLiteral(":/bitmap/16.bmp"));
    if (!pizza.isNull())
        m_dcMem = pizza.convertToFormat(QImage::Format_RGB32);
}

void CClockDlg::PlaceTopping(int, int) {}
