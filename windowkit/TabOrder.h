#pragma once
// The focus order of a dialog, given once as a list.

#include <QWidget>
#include <initializer_list>

// Makes Tab move through the widgets in the order given.
inline void SetTabChain(std::initializer_list<QWidget*> chain)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : chain) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}
