#pragma once
// Pictures need Qt Gui, Widgets and Charts, which cost a command that draws nothing most of its
// start. tovrim-cli is built without them; a command that asks for a picture is handed over,
// before it does any work, to tovrim-cli-pictures: the same commands with the pictures, which
// takes the same arguments and runs in the same process (exec), so that its streams, exit code
// and signals are the command's. tovrim-cli-pictures is looked for beside tovrim-cli (the build
// folder), then in the folder that installation puts it in (libexec/tovrim, found relative to
// tovrim-cli's own folder).

// main's arguments, kept for the hand-over.
void KeepArguments(int argc, char** argv);

// Called by a command, before any work, when it will paint: in tovrim-cli the process becomes
// tovrim-cli-pictures (this returns only by raising, when that program cannot be started); in
// tovrim-cli-pictures it does nothing.
void PicturesNeeded();
