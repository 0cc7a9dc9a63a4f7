/*
 * Two constant tables give the words for dates, one row for each name language. MonthName and
 * DayName pick the row through LanguageIndex and check the month or weekday before using it as the
 * column. "d\x82" "cembre" is written as two literals because a hex escape takes in every hex
 * digit after it, and "c" and "e" are hex digits.
 */
#include "util/calendar_names.h"

// The spellings are part of the output and are kept as they are, "Marz", "Agusto" and
// "Dominguo" included. 82h is e-acute, 96h u-circumflex in code page 437.
const char* const kMonthNames[kNameLanguages][12] = {
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"janvier", "f\x82vrier", "mars", "avril", "mai", "juin", "juillet", "ao\x96t", "septembre",
     "octobre", "novembre", "d\x82" "cembre"},
    {"Januar", "Februar", "Marz", "April", "Mai", "Juni", "Juli", "August", "September",
     "Oktober", "November", "Dezember"},
    {"Januari", "Februari", "Maart", "April", "Mei", "Juni", "Juli", "Augustus", "September",
     "Oktober", "November", "December"},
    {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
     "Octubre", "Noviembre", "Diciembre"},
    {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agusto",
     "Settembre", "Ottobre", "Novembre", "Dicembre"},
};

// Columns follow DayOfWeek: day 2451545 gives 2451546 % 7 = 6, the last column, so German prints
// "Samstag".
const char* const kDayNames[kNameLanguages][7] = {
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
    {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
    {"Zondag", "Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag"},
    {"Dominguo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"},
    {"Domenica", "Lunedi", "Martedi", "Mercoledi", "Giovedi", "Venerdi", "Sabato"},
};
