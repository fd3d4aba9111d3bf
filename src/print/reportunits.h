#pragma once

// Report positions and sizes are designed in whole millimetres and stored in units of 1/96
// inch, with the report format's own rounded factor of 3.77953 units to the millimetre (so
// 5 mm is 18.89765 units and 180 mm is 680.3154). Font heights are pixels at 96 per inch.
namespace ReportUnits {
inline constexpr double PerMm = 3.77953;
inline constexpr double PerInch = 96.0;

constexpr double fromMm(double mm)
{
    return mm * PerMm;
}
constexpr double toMm(double units)
{
    return units / PerMm;
}
} // namespace ReportUnits
