#pragma once
// Scores put on a common scale: the second mode's standard scores P1 to P3.
#include <QStringView>

#include <array>

namespace core {

// P1 to P3 on the common scale on which m + s/2 maps to 70 and the question total N to 100, from the
// two test nets (double precision, as Net returned them), N and the department letter.
std::array<double, 3> zova2StandardScores(double genelYetenekNet, double genelKulturNet, double questionTotal,
                                          QStringView department);

}  // namespace core
