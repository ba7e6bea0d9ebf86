#pragma once
// The window's start when there is no display to show it on. Qt then gives up with a few lines
// of its own (the last telling the user to reinstall) and aborts; instead the program says in one
// line what is missing and exits with 1.

class TStartUp {
public:
    // From here on until Started(), Qt's messages are held back and a fatal one ends the
    // program with one line on standard error, naming program.
    explicit TStartUp(const char* program);
    ~TStartUp();
    TStartUp(const TStartUp&) = delete;
    TStartUp& operator=(const TStartUp&) = delete;

    // The application object exists: Qt's messages go where they went before.
    void Started();

private:
    bool FHolding = true;
};
