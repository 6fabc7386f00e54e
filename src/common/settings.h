#pragma once
// The per-user settings store: sections ("Preferencies", "LlistatCompe", "Pantalla",
// "ClasCompe", "LlistatGeneral", "StartUp", "Criteri de puntuacio", ...) of text values.
// A missing value reads as the empty text; reads pass no default.

#include <QString>

namespace kta {

class Settings {
public:
    static QString get(const QString& section, const QString& key);
    static void set(const QString& section, const QString& key, const QString& value);
    // The same, written to the store's file at once; false when the store could not be written.
    static bool setNow(const QString& section, const QString& key, const QString& value);
    static void remove(const QString& section, const QString& key);
    static bool contains(const QString& section, const QString& key);

    // The value read as the old platform's Val read a number (0 when empty).
    static int getInt(const QString& section, const QString& key);
    static double getNumber(const QString& section, const QString& key);
    // "True", "-1", "1" and any other non-zero number are true; "False", "0" and empty false.
    static bool getBool(const QString& section, const QString& key);
    static void setInt(const QString& section, const QString& key, int value);
    static void setBool(const QString& section, const QString& key, bool value); // "True"/"False"

    // Tests point the store at a file of their own; an empty path returns to the user's store.
    static void useFile(const QString& iniPath);
    static void sync();
};

// Reads a stored boolean in any of the old platform's forms.
bool boolFromText(const QString& text);

} // namespace kta
