#pragma once

#include "SonmereLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

// A handle that is closed when the test leaves, whatever way it leaves.
class ConvertorHandle
{
public:
    ConvertorHandle();
    ~ConvertorHandle();
    ConvertorHandle(const ConvertorHandle &) = delete;
    ConvertorHandle &operator=(const ConvertorHandle &) = delete;

    std::int32_t get() const { return handle_; }
    std::int32_t close();

private:
    std::int32_t handle_;
};

// Each test gets the loaded library and a folder of its own, removed afterwards.
class ConvertorFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string &name) const { return dir_ + "/" + name; }

    // Polls until the conversion leaves "converting"; returns the state it
    // ended in, or -1 when it did not end in time.
    static std::int32_t waitForEnd(std::int32_t handle,
                                   std::chrono::milliseconds limit = std::chrono::seconds(60));

    // Converts and waits; returns the final state.
    std::int32_t convert(const std::string &input, const std::string &output, int rate, int bits, int channels);

    static const SonmereLibrary &lib() { return SonmereLibrary::get(); }

private:
    std::string dir_;
};

bool fileExists(const std::string &path);
