/*
 * Gives access to the shared, constant register descriptions on which the grid and edit forms of
 * the machine logbook are built.
 */
#pragma once

#include "agenda/agd_Register.h"

namespace VstRegisters {
const TAgdRegister& Stroje();
const TAgdRegister& KodyProstoju();
const TAgdRegister& Sazby();
const TAgdRegister& Machinelog();
const TAgdRegister& PrislusnostStroju();
const TAgdRegister& ObsluhaStroje();
const TAgdRegister& OdpovedneOsobyStroje();
const TAgdRegister& Formulare();
} // namespace VstRegisters
