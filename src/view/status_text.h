#pragma once

#include <cstdint>

#include <QString>

// Status texts: a label followed by the number in plain decimal.
QString PopulationText(std::int32_t population); // "生物数 " + n
QString GenerationText(std::int32_t generation); // "世代 " + n
QString PointerXText(std::int32_t column);       // "X=" + n
QString PointerYText(std::int32_t row);          // "Y=" + n
