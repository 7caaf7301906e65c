/*
 * Declares the accessors through which the form constructors reach the description of their
 * register. Each returns a const reference, so a caller gets no copy of its own and cannot alter
 * the description through it.
 */
#pragma once

#include "agenda/agd_Register.h"

namespace VvoRegisters {
const TAgdRegister& Vozidla();
const TAgdRegister& Phm();
const TAgdRegister& Ridici();
const TAgdRegister& DruhyVozidel();
const TAgdRegister& AktivityVozidel();
const TAgdRegister& PlatebniKarty();
const TAgdRegister& DruhyDuvoduJizd();
const TAgdRegister& KartyVozidla();
const TAgdRegister& OdpovedneOsobyVozidla();
const TAgdRegister& KnihyJizd();
const TAgdRegister& Vydaje();
const TAgdRegister& SazbyVozidel();
const TAgdRegister& PrislusnostVozidel();
const TAgdRegister& RidiciVozidla();
const TAgdRegister& Formulare();
const TAgdRegister& TerminyKontroly();
} // namespace VvoRegisters
