#pragma once
// The application's default handling of an exception that escapes a command: the command
// ends, the message appears in a modal error box, and the window carries on. Handlers run
// through Dispatch, so no exception ever reaches Qt's event loop.

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace Application {

// The message as the box shows it: a "." is added where the last character comes after "."
// in code order.
QString BoxText(const QString& message);

// A modal box titled with the application's name, with the error icon and one OK button.
void ShowException(QWidget* window, const std::exception& error);

template <typename Handler>
void Dispatch(QWidget* window, Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ShowException(window, error);
    }
}

} // namespace Application
