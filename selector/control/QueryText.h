#pragma once
// Inside the selector: a party query grows in its two forms at once (see SearchQuery.h): the kept
// text, with each value written between apostrophes, and the text that runs, with a ? for each
// value and the value bound to it. Where an engine needs another wording of a comparison, the two
// forms differ there, and only there.

#include "selector/control/SearchQuery.h"

namespace brelux::detail {

struct QueryText {
    PartyQuery q;

    // SQL of the query's own, the same in both forms.
    void append(const QString& sql) {
        q.text += sql;
        q.bound += sql;
    }
    // A value: written into the kept text, bound to a ? in the text that runs.
    void appendValue(const QString& value) {
        q.text += QLatin1Char('\'') + value + QLatin1Char('\'');
        bind(value);
    }
    void keptOnly(const QString& sql) { q.text += sql; }
    void runOnly(const QString& sql) { q.bound += sql; }
    // A ? in the text that runs, the value bound to it.
    void bind(const QString& value) {
        q.bound += QLatin1Char('?');
        q.parameters << value;
    }
    // Another query's two forms and values, after this one's.
    void appendQuery(const PartyQuery& other) {
        q.text += other.text;
        q.bound += other.bound;
        q.parameters += other.parameters;
    }
    // The host's condition, after " and ", when it holds more than blanks.
    void appendCondition(const QString& condicao);
};

}  // namespace brelux::detail
