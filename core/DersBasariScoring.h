#pragma once
// The course-achievement maths: one answer string of 100 positions judged against its booklet's key
// (the shared rule of core/Answers.h, one range over every position), its net and score.
#include <QString>
#include <QStringView>

#include "core/Answers.h"

namespace core {

inline constexpr int kDersBasariPositions = 100;

// A booklet's key prepared for judging all 100 positions, whatever the exam's question count.
PreparedKey dersBasariKey(QStringView key);

struct DersBasariScore {
    int right = 0;     // E_SD
    int wrong = 0;     // E_SY
    double net = 0;    // E_SN: Net(right, wrong, dy)
    double score = 0;  // E_SOSPUAN: E_SN × SOZ_SAP, in double precision
};

// The counts, net and score of an answer string judged by PreparedKey::judge with the exam's dy.
DersBasariScore dersBasariScore(const SheetTally& judged, double sozSap);

}  // namespace core
