#pragma once

#include <array>

/** One row of the editor's scene table: the scene's name as the "scene" parameter's choices spell
    it, its Japanese name, the English subtitle of its button and the two description lines in
    each language (UTF-8). proOnly marks the scenes that this edition shows locked. */
struct SceneInfo
{
    const char* name;
    const char* nameJa;
    const char* subtitleEn;
    const char* descriptionJa1;
    const char* descriptionJa2;
    const char* descriptionEn1;
    const char* descriptionEn2;
    bool proOnly;
};

/** The six scenes in the system's scene order (STUDIO to DREAM, rows 0 to 5). The panel matches a
    row to the "scene" parameter by its name. */
inline constexpr std::array<SceneInfo, 6> sceneInfos { {
    { "STUDIO", "スタジオ", "Bright", "明るく、密な響き。", "声に艶を足す", "Bright and dense.", "Adds sheen.", false },
    { "KARAOKE", "カラオケ", "Cozy", "小さな部屋。", "近くて温かい", "A small room.", "Close and warm.", false },
    { "LIVE", "ライブハウス", "Club", "ライブハウス。", "少し暗く、厚い", "A live club.", "Darker and thick.", false },
    { "HALL", "ホール", "Concert", "コンサートホール。", "広く、上品に響く", "Concert hall.", "Wide and elegant.", false },
    { "CATHEDRAL", "大聖堂", "Stone", "石造りの大聖堂。", "暗く、長く響く", "Stone cathedral.", "Dark and long.", true },
    { "DREAM", "夢の中", "Endless", "現実にない広い空間。", "ふわっと広がる", "An endless space.", "Soft and huge.", true },
} };
