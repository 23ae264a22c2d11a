/*
 * Holds the shared captions as a list of name and value pairs, filled with Polish defaults in the
 * constructor. text() and setText() both find an entry by a linear search over that list.
 * setText() changes only names already in the list, so a language file can replace a value but
 * never add an entry, and all() keeps the constructor's order.
 */
#include "support/CommonTexts.h"

using namespace Qt::StringLiterals;

namespace tallyport {

CommonTexts::CommonTexts()
    : m_texts{
          {u"sZamknij"_s, u"Zamknij"_s},
          {u"sPokaz"_s, u"Pokaż dane"_s},
          {u"sDrukuj"_s, u"Drukuj"_s},
          {u"sWybierz"_s, u"Wybierz"_s},
          {u"sDrukujNaEkran"_s, u"Wyświetl"_s},
          {u"sAnuluj"_s, u"Anuluj"_s},
          {u"sZatwierdz"_s, u"Zatwierdź"_s},
          {u"sBlad"_s, u"Błąd"_s},
          {u"sOstrzezenie"_s, u"Ostrzeżenie"_s},
          {u"sInformacja"_s, u"Informacja"_s},
          {u"sKomunikat"_s, u"Komunikat"_s},
          {u"sPytanie"_s, u"Pytanie"_s},
          {u"sProszeCzekac"_s, u"Proszę czekać..."_s},
          {u"sSzukaj"_s, u"Szukaj"_s},
          {u"sOd"_s, u"Od"_s},
          {u"sDo"_s, u"Do"_s},
          {u"sZlJM"_s, u"zł/jm"_s},
          {u"sProc"_s, u"%"_s},
          {u"sNowy"_s, u"&Nowy"_s},
          {u"sNowa"_s, u"&Nowa"_s},
          {u"sEdytuj"_s, u"&Edytuj"_s},
          {u"sUsun"_s, u"&Usuń"_s},
          {u"sPrzywroc"_s, u"&Przywróć"_s},
          {u"sOdswiez"_s, u"&Odśwież"_s},
          {u"sDoPliku"_s, u"Do &Pliku"_s},
          {u"sData"_s, u"Data"_s},
          {u"sCzas"_s, u"Czas"_s},
          {u"sAutodata"_s, u"A&utodata"_s},
          {u"sPLN"_s, u"PLN"_s},
      } {}

// An unknown name returns a default-constructed, empty QString, which a caller cannot tell apart
// from a text whose value was set to empty.
QString CommonTexts::text(QStringView name) const {
    for (const Text& text : m_texts) {
        if (text.name == name) {
            return text.value;
        }
    }
    return {};
}

void CommonTexts::setText(QStringView name, const QString& value) {
    // The loop does not stop at the first match, so every entry with the name is changed; the
    // constructor lists each name once.
    for (Text& text : m_texts) {
        if (text.name == name) {
            text.value = value;
        }
    }
}

}  // namespace tallyport
