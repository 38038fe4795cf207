#include "core/AnswerKeyBoxes.h"

#include <initializer_list>

namespace core {

namespace {

struct BoxEntry {
    int index;
    int keyString;
    int half;
    const char* rowLabel;  // nullptr: the row goes on from the box above
};

std::vector<AnswerKeyBox> boxesOf(Mode mode, std::initializer_list<BoxEntry> entries) {
    const ModeFacts& facts = modeFacts(mode);
    std::vector<AnswerKeyBox> out;
    for (const BoxEntry& e : entries) {
        AnswerKeyBox box;
        box.index = e.index;
        box.objectName = QStringLiteral("txtFields_%1").arg(e.index);
        box.ownLabel = e.rowLabel != nullptr;
        box.caption = box.ownLabel ? QString::fromUtf8(e.rowLabel) : out.back().caption;
        box.keyString = e.keyString;
        box.half = e.half;
        box.firstPosition = e.half == 0 ? 0 : facts.keyHalves[0];
        box.width = facts.keyHalves[static_cast<std::size_t>(e.half)];
        box.firstQuestion = box.ownLabel ? 1 : box.firstPosition + 1;
        out.push_back(box);
    }
    return out;
}

}  // namespace

const std::vector<AnswerKeyBox>& answerKeyBoxes(Mode mode) {
    // The first mode's sozel_x holds Genel Yetenek in 1-60 and Genel Kültür in 61-120; its
    // sayisal_x the 120 questions of Eğitim Bilimleri.
    static const std::vector<AnswerKeyBox> zova = boxesOf(Mode::Zova, {
                                                                          {0, 0, 0, "Genel Yetenek"},
                                                                          {2, 0, 1, "Genel Kültür"},
                                                                          {1, 1, 0, "Eğitim Bilimleri"},
                                                                          {3, 1, 1, nullptr},
                                                                      });
    // Each of the second mode's two tests of 75 questions is one key string in two boxes.
    static const std::vector<AnswerKeyBox> zova2 = boxesOf(Mode::Zova2, {
                                                                            {6, 0, 0, "Genel Yetenek"},
                                                                            {7, 0, 1, nullptr},
                                                                            {4, 1, 0, "Genel Kültür"},
                                                                            {5, 1, 1, nullptr},
                                                                        });
    static const std::vector<AnswerKeyBox> dersBasari = boxesOf(Mode::DersBasari, {
                                                                                      {10, 0, 0, "Test"},
                                                                                      {11, 0, 1, nullptr},
                                                                                  });
    switch (mode) {
    case Mode::Zova: return zova;
    case Mode::Zova2: return zova2;
    case Mode::DersBasari: break;
    }
    return dersBasari;
}

}  // namespace core
