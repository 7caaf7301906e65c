/*
 * Shared register descriptions, returned by reference and valid for the life of the module.
 */
#pragma once

#include "agenda/agd_Register.h"

namespace ObvRegisters {
const TAgdRegister& Zbozi();
const TAgdRegister& ZpusobyDodani();
const TAgdRegister& FormyUhrady();
const TAgdRegister& Uzivatele();
const TAgdRegister& Objednavky();
} // namespace ObvRegisters
