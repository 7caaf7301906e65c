#pragma once

#include "telefony/core/tel_u_sheetprotocol.h"

#include <QDate>
#include <QStringView>
#include <QTime>

namespace sheetreader {

// What a number format shows a number as: Number, Date, Time or DateTime. Built-in formats are
// known by their id; others by the date and time codes of their format text.
telefony::TTelCellType KindOfNumberFormat(unsigned id, QStringView code);

// A date and time as a serial number: days since 30.12.1899.
double SerialNumber(QDate date, QTime time);

} // namespace sheetreader
