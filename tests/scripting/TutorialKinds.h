#pragma once

#include <string>
#include <vector>

#include "scripting/tutorial/TutorialAction.h"
#include "scripting/tutorial/TutorialCondition.h"
#include "scripting/tutorial/TutorialPrefab.h"

// Test-only stage kinds. Each writes "<name>:begin", "<name>:end" (and what else it does) into one journal, so a
// test reads the order in which the sequencer ran them.
struct StageJournal {
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Write(TutorialStage& stage, const std::string& what) { Lines().push_back(stage.name() + ":" + what); }
};

// Does its thing and completes inside Begin; "after" is written once Complete has returned.
class FixtureAction : public TutorialAction {
public:
    static void Describe(engine::ClassBuilder<FixtureAction>& c) { c.Constant("Name", "Fixture/Action"); }

protected:
    void Begin() override {
        StageJournal::Write(*this, "begin");
        Complete();
        StageJournal::Write(*this, "after");
    }
    void End() override { StageJournal::Write(*this, "end"); }
};

// Waits until the test completes it.
class FixtureCondition : public TutorialCondition {
public:
    static void Describe(engine::ClassBuilder<FixtureCondition>& c) { c.Constant("Name", "Conditions/FixtureWait"); }

protected:
    void Begin() override { StageJournal::Write(*this, "begin"); }
    void End() override { StageJournal::Write(*this, "end"); }
};

// Its event has already happened: it completes inside Begin.
class FixtureConditionTrue : public TutorialCondition {
public:
    static void Describe(engine::ClassBuilder<FixtureConditionTrue>& c) { c.Constant("Name", "Already"); }

protected:
    void Begin() override {
        StageJournal::Write(*this, "begin");
        Complete();
    }
    void End() override { StageJournal::Write(*this, "end"); }
};

// Counts its frames, when it asked for them, and completes after `updates` of them.
class FixtureUpdating : public TutorialCondition {
public:
    static void Describe(engine::ClassBuilder<FixtureUpdating>& c) {
        c.Field("enableUpdate", &FixtureUpdating::enableUpdate).Field("updates", &FixtureUpdating::updates);
        c.Constant("Name", "Fixture/Updating");
    }

    bool enableUpdate = true;
    int updates = 3;
    int updated = 0;

protected:
    void Begin() override {
        StageJournal::Write(*this, "begin");
        if (enableUpdate) EnableUpdate();
    }
    void StageUpdate() override {
        if (++updated == updates) Complete();
    }
    void End() override { StageJournal::Write(*this, "end"); }
};

// A linear branch that waits at its end until it is resumed.
class FixtureHoldingBranch : public TutorialPrefab {
public:
    static void Describe(engine::ClassBuilder<FixtureHoldingBranch>& c) { c.Constant("Name", "Fixture/Holding"); }

protected:
    StateRes OnStageChangedLast() override { return StateRes::Stop; }
};

// A kind that declares no Name of its own.
class FixtureNameless : public TutorialAction {};
