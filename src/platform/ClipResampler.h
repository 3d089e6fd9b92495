#pragma once

#include <QtGlobal>

#include <vector>

// 16-bit mono samples at `fromRate` brought to the clip rate (16 kHz), as a clip stores them.
std::vector<qint16> atClipRate(const std::vector<qint16> &samples, int fromRate);
