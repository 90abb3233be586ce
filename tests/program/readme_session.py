"""The session README.md shows is the one the program writes for the golden
input (tests/golden), as a UTF-8 terminal shows it: output read as Mac OS
Roman, each answer after the prompt it answers, the bell showing nothing.
Usage: readme_session.py README GOLDEN_DIR"""
import difflib
import re
import sys

readme_path, golden = sys.argv[1:]
readme = open(readme_path, encoding="utf-8").read()
found = re.search(r"^## A session\n.*?^```\n(.*?)^```$", readme, re.S | re.M)
if not found:
    sys.exit(f"FAIL: {readme_path} has no session block under '## A session'")
shown = found.group(1)

answers = open(f"{golden}/one-rocket.input", encoding="latin-1").read().split("\n")[:-1]
output = open(f"{golden}/one-rocket.output", "rb").read().decode("mac_roman")
output = output.replace("\a", "")
parts = output.split("-> ")
if len(parts) != len(answers) + 1:
    sys.exit("FAIL: tests/golden: one-rocket.input has not one answer for each prompt")
screen = "".join(f"{part}-> {answers[i]}\n" if i < len(answers) else part
                 for i, part in enumerate(parts))

if shown.rstrip("\n") != screen.rstrip("\n"):
    diff = difflib.unified_diff(shown.splitlines(), screen.splitlines(),
                                f"{readme_path} (its session)", "what the program writes",
                                lineterm="")
    sys.exit(f"FAIL: the session in {readme_path} is not what the program writes for "
             f"tests/golden/one-rocket.input; change README.md:\n"
             + "\n".join(diff))
print("README.md's session is the program's")
