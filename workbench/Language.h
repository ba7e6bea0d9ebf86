#pragma once
// tovrim-cli and the workbench window speak one language per run: Japanese under a Japanese
// locale, English otherwise. The user's languages are read as usual (LANGUAGE, then LC_ALL,
// LC_MESSAGES, LANG); the first of them that the program has is taken, except that LC_ALL or
// LC_MESSAGES set to C or POSIX gives English whatever LANGUAGE says. The texts are written in two languages (the wrapper's
// messages in Japanese, the program's in English), so the translation of the other one is
// installed. Numbers keep their own notation in either language.

enum class TLanguage { English, Japanese };

TLanguage UsersLanguage();
// Installs the translation for the user's language; before any text is asked for.
void UseUsersLanguage();
// Sets the C library's locale from the environment, as a program does at start-up, for the
// run's language: the system's reasons for a failure (strerror) come in Japanese where the run
// speaks it and the system has those messages (libc-l10n; the Japanese locale itself need not be
// made), in English otherwise. Numbers keep the C format (LC_NUMERIC stays "C"). Again after
// anything that sets the locale itself (a Qt application does).
void UseUsersLocale();
