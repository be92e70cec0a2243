// A run whose files show no text starts Qt without fonts, and writes the same bytes as a run that
// starts them for a figure beside.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "output_folder.h"
#include "program_runner.h"

namespace {

const QStringList kPlot = {QStringLiteral("--equation"),  QStringLiteral("3"),
                           QStringLiteral("--levels"),    QStringLiteral("40"),
                           QStringLiteral("--x=-2:2:60"), QStringLiteral("--y=-1:3:45"),
                           QStringLiteral("--size"),      QStringLiteral("300x200")};

// fontconfig, once started, says on standard error that it found no configuration.
const EnvironmentSetting kNoFontConfiguration{QStringLiteral("FONTCONFIG_FILE"),
                                              QStringLiteral("/nonexistent/fonts.conf")};

using FileOption = std::pair<const char*, const char*>;  // an option and its file's name

class FileRunStartTest : public OutputFolderTest {
  protected:
    ProgramRun Run(const std::vector<FileOption>& files,
                   const QList<EnvironmentSetting>& settings = {}) const {
        QStringList arguments = kPlot;
        for (const auto& [option, name] : files)
            arguments << QString::fromLatin1(option) << PathOf(name);
        return RunZephyl(arguments, Platform::None, settings);
    }
};

TEST_F(FileRunStartTest, APlotImageCsvOrSetupStartsNoFontsAndAFigureOrSurfaceDoes) {
    const ProgramRun plain =
        Run({{"--render", "plot.png"}, {"--csv", "grid.csv"}, {"--save-setup", "plot.zephyl"}},
            {kNoFontConfiguration});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
    for (const FileOption& drawsText :
         {FileOption{"--figure", "figure.png"}, FileOption{"--surface", "surface.png"}}) {
        const ProgramRun run = Run({drawsText}, {kNoFontConfiguration});
        EXPECT_NE(run.err.find("Fontconfig"), std::string::npos) << drawsText.first << run.err;
    }
}

TEST_F(FileRunStartTest, APlotImageAndCsvAreTheSameBytesAsBesideAFigure) {
    ASSERT_EQ(Run({{"--render", "alone.png"}, {"--csv", "alone.csv"}}).status, 0);
    ASSERT_EQ(Run({{"--render", "beside.png"}, {"--csv", "beside.csv"}, {"--figure", "figure.svg"}})
                  .status,
              0);
    EXPECT_EQ(Read("beside.png"), Read("alone.png"));
    EXPECT_EQ(Read("beside.csv"), Read("alone.csv"));
}

}  // namespace
