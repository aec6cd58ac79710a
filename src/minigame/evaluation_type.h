#pragma once
// The four-step result grade; A and B are good grades.
enum class EvaluationType { RankA = 0, RankB = 1, RankC = 2, RankD = 3 };

inline bool IsGoodGrade(EvaluationType type) {
    return type == EvaluationType::RankA || type == EvaluationType::RankB;
}
