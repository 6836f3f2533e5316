#include "view/status_text.h"

QString PopulationText(std::int32_t population) { return QStringLiteral("生物数 ") + QString::number(population); }

QString GenerationText(std::int32_t generation) { return QStringLiteral("世代 ") + QString::number(generation); }

QString PointerXText(std::int32_t column) { return QStringLiteral("X=") + QString::number(column); }

QString PointerYText(std::int32_t row) { return QStringLiteral("Y=") + QString::number(row); }
