#pragma once

#include "core/Variant.h"
#include "vcard/Card.h"
#include "vcard/Reader.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

// A value of the person being exported by its column name: the list's row (PLNE_JMENO, PRIJMENI,
// JMENO, DRUHE_JMENO, TITUL_STR, TITUL_ZA_STR, E_MAIL1, E_MAIL2, ODDELENI, PROFESE, FUNKCE, POZNAMKA,
// WEB) and the outputs of P_GLO_OSOBY_READ_VCARD (ULICE, OBEC, PSC, KRAJ, TELEFON1 to TELEFON3).
using TGloPersonField = std::function<QString(const QString& column)>;

// The card of a person: formatted name, name, address, phones (preferred, work, home), two
// e-mails, organisation, title, role, note and web, each only when it has a value.
kis::vcard::Card GloPersonCard(const TGloPersonField& field);
// The file of a card as other programs of the firms read it: version 1.2, every line in the
// database's code page 1250 without an encoding or character-set parameter, the types after the
// name, an e-mail with one empty type, a note's further lines indented by two blanks.
QByteArray GloPersonCardText(const kis::vcard::Card& card);

// The inputs of P_GLO_OSOBY_INSERT_FROM_VCARD in call order for one card, each cut to the length the
// procedure takes: names, titles, profession, role, department, web, two e-mails, the first
// address (the post code without blanks, the country and the region as the second line), three
// phones normalised, and the formatted name for a card without a family name. `own` makes the
// person a private contact of the user.
std::vector<std::pair<QString, kis::Variant>> GloPersonImportParameters(const kis::vcard::Card& card,
                                                                        bool own);
// The properties GloPersonImportParameters reads of a card, each as often as it reads it.
const std::vector<kis::vcard::PropertyQuota>& GloPersonImportQuota();
