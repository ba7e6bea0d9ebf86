#pragma once
// The error box: what happens to an exception that escapes a command. The command ends, the
// message appears in a modal box, and the window carries on. Handlers run through Dispatch,
// so no exception ever reaches Qt's event loop.

#include <QString>

#include <exception>

class QWidget;

namespace ErrorBox {

// The message as the box shows it: a "." is added where the last character comes after "."
// in code order.
QString BoxText(const QString& message);

// A modal box titled with the application's name, with the error icon and one OK button.
void Show(QWidget* window, const std::exception& error);

// Runs window's handler; an exception it raises is shown in the box.
template <typename Window>
void Dispatch(Window* window, void (Window::*handler)())
{
    try {
        (window->*handler)();
    } catch (const std::exception& error) {
        Show(window, error);
    }
}

} // namespace ErrorBox
