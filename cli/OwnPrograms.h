#pragma once
// The programs of ours that tovrim-cli starts: tovrim-cli-pictures, to which it hands the
// commands that paint, and tovrim-fixed, which runs fixed-point networks. Each is looked for
// beside the running program (the build folder has them all there; installed, the two helpers
// lie beside each other), then where installation puts it: libexec/tovrim, relative to the
// running program's folder, so that an installed tree can move as a whole.

#include <QString>

// The running program's argv[0], for systems that keep no record of its path.
void SetProgramArgument(const char* argv0);

// The path of the program name, beside the running program or where installation puts it
// (there whether it exists or not: starting it then says what is missing).
QString OwnProgram(const QString& name);

QString PicturesProgram();
QString FixedPointProgram();
