// facetext.cpp - the clock face's texts for screen readers.
#include "face/core/facetext.h"

#include "base/strings.h"
#include "menu/core/catalogue.h"

// The precision .2 pads each number with a zero, so 7 and 5 give "07:05".
std::string FaceTimeText(int nHour, int nMinute) { return FormatText("%.2d:%.2d", nHour, nMinute); }

std::string FaceDescription(std::string_view pizzaName, double dPrice, const CAlarm* pNext)
{
    std::string text(pizzaName);
    text += ", " + PriceText(dPrice) + ". ";
    if (!pNext)
        return text + "No alarm";
    text += "Next alarm: ";
    // An empty reminder drops its comma too, so "Next alarm: " runs straight into the alarm's time
    // text.
    if (!pNext->Reminder.empty())
        text += pNext->Reminder + ", ";
    return text + pNext->TimeText();
}

// The description is appended unchanged; an empty one leaves "15:04. " with its separator.
std::string FaceName(int nHour, int nMinute, std::string_view description)
{
    return FaceTimeText(nHour, nMinute) + ". " + std::string(description);
}
