#!/usr/bin/env python3
"""Validates saved calculations and the result documents `veltor-calc calc --json` prints for them
against the JSON Schemas of docs/schema: every example and seed file, and variants of them that
are refused, changed by the device's rules or typed wrong."""
import copy
import json
import pathlib
import subprocess
import sys
import tempfile

import jsonschema


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def variants(doc):
    """The file itself, and a few files that exercise the other parts of the document."""
    yield "as saved", doc
    if doc.get("calculation_type") == "select_device":
        typed = copy.deepcopy(doc)
        typed.setdefault("selection", {})["flows_at_pmin_m3h"] = ["abc", 10]
        yield "a flow typed wrong", typed
        return
    typed = copy.deepcopy(doc)
    typed["pressure_mpa"] = "abc"
    yield "a pressure typed wrong", typed
    t20 = copy.deepcopy(doc)
    t20["device"] = {"family": "ВЕЛТОР-Т20", "modification": "Полнопроходной - ППС", "dn": "100"}
    t20["medium"] = "Воздух"
    t20["conditions"] = "standard"
    yield "ВЕЛТОР-Т20 at standard conditions", t20
    beams = copy.deepcopy(doc)
    beams["device"] = {"family": "ВЕЛТОР-Сонар", "modification": "Полнопроходная", "dn": "150", "beams": 2}
    beams["medium"] = "воздух"
    yield "beams against the size", beams
    density = copy.deepcopy(doc)
    density["gas_density"] = {"density_kg_m3": 0.7, "nitrogen_pct": 1, "carbon_dioxide_pct": 1}
    yield "gas data of another method", density


def main():
    calc, schemas, files = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3:]
    calculation_schema = load(schemas / "calculation.schema.json")
    result_schema = load(schemas / "result.schema.json")
    resolver = jsonschema.RefResolver.from_schema(
        result_schema, store={calculation_schema["$id"]: calculation_schema})
    check_calculation = jsonschema.Draft202012Validator(calculation_schema)
    check_result = jsonschema.Draft202012Validator(result_schema, resolver=resolver)
    failures = 0
    outcomes = set()
    with tempfile.TemporaryDirectory() as folder:
        for name in files:
            for what, doc in variants(load(name)):
                where = f"{pathlib.Path(name).name} ({what})"
                path = pathlib.Path(folder) / "case.veltor.json"
                path.write_text(json.dumps(doc, ensure_ascii=False), encoding="utf-8")
                errors = [e.message for e in check_calculation.iter_errors(doc)]
                run = subprocess.run([calc, "calc", str(path), "--json", "--output-dir", folder],
                                     capture_output=True, text=True)
                if run.returncode != 0:
                    errors.append(f"exit {run.returncode}: {run.stderr.strip()}")
                else:
                    result = json.loads(run.stdout)
                    outcomes.add(result["outcome"])
                    errors += [f"{list(e.absolute_path)}: {e.message}" for e in check_result.iter_errors(result)]
                    if "error_pct" in result.get("result", {}) and result["result"]["error_pct"] < 0:
                        errors.append("a negative error stated")
                for e in errors:
                    print(f"{where}: {e}")
                failures += len(errors)
    # The documents checked must have shown both a result and a refusal.
    for needed in ("completed", "refused"):
        if needed not in outcomes:
            print(f"no document had the outcome {needed}")
            failures += 1
    print(f"{len(files)} files, outcomes {sorted(outcomes)}, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
