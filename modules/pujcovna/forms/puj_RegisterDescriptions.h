/*
 * Gives access to the descriptions shared by each rental grid and its editor.
 */
#pragma once

#include "agenda/agd_Register.h"

namespace PujRegisters {
const TAgdRegister& Pujcovny();
const TAgdRegister& SkupinyPredmetu();
const TAgdRegister& DruhyPrijmu();
} // namespace PujRegisters
