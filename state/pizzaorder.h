// pizzaorder.h - the pizza on the face: a menu pizza or one made by order,
// with its price; the face follows every change.
#pragma once

#include "menu/core/catalogue.h"

#include <QObject>

class PizzaOrder : public QObject
{
    Q_OBJECT

public:
    const PizzaChoice& Choice() const { return m_choice; }
    double Price() const { return GetOrderPrice(m_choice.aTopping); }
    // The pizza's name as the face shows it ("Made-by-Order" for one made by order).
    std::string_view Name(bool bJapanese) const;

    // Every order notifies, changed or not: the face scatters the toppings anew.
    void Set(const PizzaChoice& choice);

signals:
    void changed();

private:
    PizzaChoice m_choice;
};
