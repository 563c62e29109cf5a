// What the station tests share: a settings store for `zelmon run` with the
// example drive mapped, a history folder and the station name cmm1, and the
// FL-200 run's scenario with lines of a test's own inserted.
#pragma once

#include "MqttSubscriber.h"

#include "apps/ZelmonProcess.h"
#include "support/MosquittoBroker.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zeltest {

class StationFixture : public ZelmonTest {
protected:
    void SetUp() override
    {
        MapExampleDrive();
        std::filesystem::create_directories(history);
        ASSERT_EXIT_CODE(Zelmon({"reg", "set", "ZelStation", "HistoryDirectory", history.string()}), 0);
        ASSERT_EXIT_CODE(Zelmon({"reg", "set", "ZelStation", "StationName", "cmm1"}), 0);
        ASSERT_EXIT_CODE(Zelmon({"reg", "set", "Monitors\\ZELMonitor", "Name", "FL-200"}), 0);
    }

    void PublishTo(const MosquittoBroker& broker)
    {
        ASSERT_EXIT_CODE(Zelmon({"reg", "set", "ZelStation", "PublishBroker", broker.Url()}), 0);
    }

    // The FL-200 run's lines with `extra` inserted before line `at` (0-based; -1: at the end).
    std::string Scenario(const std::string& name, const std::vector<std::pair<int, std::string>>& extra) const
    {
        std::ifstream in(ExamplesDir() / "scenarios" / "FL200-run.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line);
        std::vector<std::string> played;
        for (size_t i = 0; i <= lines.size(); ++i) {
            for (const auto& [at, line] : extra)
                if ((at < 0 ? lines.size() : static_cast<size_t>(at)) == i)
                    played.push_back(line);
            if (i < lines.size())
                played.push_back(lines[i]);
        }
        const std::string file = Path(name);
        std::ofstream out(file);
        for (const std::string& line : played)
            out << line << "\n";
        return file;
    }

    static nlohmann::json Payload(const ReceivedMessage& message) { return nlohmann::json::parse(message.payload); }

    static std::vector<ReceivedMessage> On(const MqttSubscriber& subscriber, const std::string& suffix)
    {
        std::vector<ReceivedMessage> found;
        for (const ReceivedMessage& message : subscriber.Messages())
            if (message.topic.ends_with(suffix))
                found.push_back(message);
        return found;
    }

    std::filesystem::path history = dir / "history";
};

} // namespace zeltest
