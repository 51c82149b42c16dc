// The committed difficulty report is of the catalogue as it stands (the
// same stages in the same order, with the same balls and spin) and shows
// the designed ramp at a 10 px aim error: the first stages nearly always
// won, the last ten about half to two thirds of the time, no stage far under
// its neighbours, and every tenth stage dipping under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/JsonAsset.h"
#include "game/data/StageDatabase.h"

namespace {

struct Row {
    std::string name;
    int balls = 0;
    float spin = 0;
    double rate = 0;
};

// stage -> its row at `error` px, from the report's CSV.
std::map<int, Row> ReadReport(const std::string& file, int error) {
    std::map<int, Row> rows;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        // stage,"name",balls,spin,aim_error_px,first_attempts,wins,rate,shots,seconds
        const size_t a = line.find('"'), b = line.find('"', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        Row r;
        r.name = line.substr(a + 1, b - a - 1);
        const int stage = std::stoi(line.substr(0, a));
        std::vector<std::string> rest;
        std::stringstream tail(line.substr(b + 2));
        for (std::string f; std::getline(tail, f, ',');) rest.push_back(f);
        if (rest.size() < 5 || std::stoi(rest[2]) != error) continue;
        r.balls = std::stoi(rest[0]);
        r.spin = std::stof(rest[1]);
        r.rate = std::stod(rest[5]);
        rows[stage] = r;
    }
    return rows;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Points a stage lies under the median of the five stages centred on it.
double Dip(const std::vector<double>& rate, size_t i) {
    std::vector<double> around;
    for (size_t k = i >= 2 ? i - 2 : 0; k <= i + 2 && k < rate.size(); ++k) around.push_back(rate[k]);
    return Median(around) - rate[i];
}

TEST(DifficultyReport, IsOfTheCatalogueAsItStandsAndShowsTheRamp) {
    auto asset = engine::JsonAsset::ReadFile(std::string(VC_SOURCE_ASSETS) + "/Data/StageData.json", "Data/StageData");
    ASSERT_NE(asset, nullptr);
    auto db = StageDatabase::FromJson(*asset);
    ASSERT_NE(db, nullptr);
    const std::map<int, Row> report = ReadReport(std::string(VC_SOURCE_ASSETS) + "/../docs/difficulty.csv", 10);
    ASSERT_EQ(report.size(), db->stages.size()) << "a row at 10 px for every stage";
    std::vector<double> rate;
    for (size_t i = 0; i < db->stages.size(); ++i) {
        const auto& s = db->stages[i];
        const Row& r = report.at(static_cast<int>(i + 1));
        SCOPED_TRACE("stage " + std::to_string(i + 1) + " " + s.name);
        EXPECT_EQ(r.name, s.name) << "the report is of another order; run stage-report again";
        EXPECT_EQ(r.balls, s.cannonballCount) << "the report is of other ball budgets";
        EXPECT_NEAR(r.spin, s.rotationSpeed, 0.05f) << "the report is of other spins";
        rate.push_back(r.rate);
    }
    const size_t n = rate.size();
    ASSERT_GE(n, 20u);
    for (size_t i = 0; i < 5; ++i) EXPECT_GE(rate[i], 90) << "stage " << i + 1 << " while a player learns";
    for (size_t i = n - 10; i < n; ++i) {
        EXPECT_GE(rate[i], 45) << "stage " << i + 1 << " of the last ten";
        EXPECT_LE(rate[i], 70) << "stage " << i + 1 << " of the last ten";
    }
    for (size_t i = 0; i < n; ++i) {
        EXPECT_LE(Dip(rate, i), 20) << "stage " << i + 1 << " is a spike under its neighbours";
        if ((i + 1) % 10 == 0) {
            EXPECT_GT(Dip(rate, i), 0) << "showpiece " << i + 1 << " is won less often";
        }
    }
}

// Every tenth stage is visibly special: one of the biggest targets (the
// biggest reward), as many colours as any stage near it, and faster spin.
TEST(DifficultyReport, EveryTenthStageIsAShowpiece) {
    auto asset = engine::JsonAsset::ReadFile(std::string(VC_SOURCE_ASSETS) + "/Data/StageData.json", "Data/StageData");
    ASSERT_NE(asset, nullptr);
    auto db = StageDatabase::FromJson(*asset);
    ASSERT_NE(db, nullptr);
    struct Look {
        size_t voxels = 0, colours = 0;
        float spin = 0;
    };
    std::vector<Look> looks;
    for (const auto& s : db->stages) {
        auto target = engine::JsonAsset::ReadFile(std::string(VC_SOURCE_ASSETS) + "/" + s.enemyPath + ".json", s.enemyPath);
        ASSERT_NE(target, nullptr) << s.name;
        Look l;
        std::set<std::string> colours;
        for (const auto& voxel : target->Document()["children"]) {
            ++l.voxels;
            colours.insert(voxel["set"]["Voxel.color"].dump());
        }
        l.colours = colours.size();
        l.spin = std::fabs(s.rotationSpeed);
        looks.push_back(l);
    }
    const size_t n = looks.size();
    for (size_t i = 9; i < n; i += 10) {
        SCOPED_TRACE("showpiece " + std::to_string(i + 1) + " " + db->stages[i].name);
        for (size_t k = i >= 4 ? i - 4 : 0; k <= i + 4 && k < n; ++k) {
            if (k == i) continue;
            EXPECT_GT(looks[i].voxels, looks[k].voxels) << "bigger than stage " << k + 1;
            EXPECT_GE(looks[i].colours, looks[k].colours) << "as many colours as stage " << k + 1;
            EXPECT_GT(looks[i].spin, looks[k].spin) << "spinning faster than stage " << k + 1;
        }
    }
}

}  // namespace
