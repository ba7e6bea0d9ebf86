#pragma once
// The main window's controls, found by their names as a person's tools would find them: for
// the window's tests and the program that takes the README's screenshot.

#include "TButton.h"
#include "TImage.h"
#include "TLabel.h"
#include "TSpinEdit.h"

#include <QWidget>

struct WindowControls {
    TLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    TImage* Image1;
    TButton *Button1, *Button2;
    TSpinEdit *SpinEdit1, *SpinEdit2;

    explicit WindowControls(const QWidget& window)
        : Label1(Find<TLabel>(window, "Label1")), Label2(Find<TLabel>(window, "Label2")),
          Label3(Find<TLabel>(window, "Label3")), Label4(Find<TLabel>(window, "Label4")),
          Label5(Find<TLabel>(window, "Label5")), Image1(Find<TImage>(window, "Image1")),
          Button1(Find<TButton>(window, "Button1")), Button2(Find<TButton>(window, "Button2")),
          SpinEdit1(Find<TSpinEdit>(window, "SpinEdit1")), SpinEdit2(Find<TSpinEdit>(window, "SpinEdit2"))
    {
    }

    bool AllFound() const
    {
        return Label1 && Label2 && Label3 && Label4 && Label5 && Image1 && Button1 && Button2 && SpinEdit1 &&
               SpinEdit2;
    }

private:
    template <typename Control>
    static Control* Find(const QWidget& window, const char* name)
    {
        return window.findChild<Control*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }
};
