// pizzaorder.cpp - the pizza on the face.
#include "state/pizzaorder.h"

std::string_view PizzaOrder::Name(bool bJapanese) const
{
    // Returned before bJapanese is looked at, so this name is the same in both languages.
    if (m_choice.IsMadeByOrder())
        return "Made-by-Order";
    return PizzaName(m_choice.nMenu, bJapanese);
}

void PizzaOrder::Set(const PizzaChoice& choice)
{
    // Stored before the signal, so directly connected slots already read the new choice and price.
    m_choice = choice;
    emit changed();
}
