# make run · make test · make bench · make assets
BUILD := build
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

.PHONY: run test bench assets deps test-deps

deps:
	@bash scripts/install-deps.sh

test-deps:
	@bash scripts/install-deps.sh --test

run: deps
	@$(CONFIGURE) -DBUILD_TESTING=OFF -DVOLUKIRA_BENCHMARKS=OFF > /dev/null
	cmake --build $(BUILD) --target volukira -j
	./$(BUILD)/volukira

test: test-deps
	@$(CONFIGURE) -DBUILD_TESTING=ON -DVOLUKIRA_BENCHMARKS=ON -DVOLUKIRA_WERROR=ON > /dev/null
	cmake --build $(BUILD) -j
	cd $(BUILD) && ctest --output-on-failure -j2

bench: test-deps
	@$(CONFIGURE) -DBUILD_TESTING=ON -DVOLUKIRA_BENCHMARKS=ON > /dev/null
	cmake --build $(BUILD) --target volukira_bench -j
	./$(BUILD)/bench/volukira_bench

assets: test-deps
	@$(CONFIGURE) > /dev/null
	cmake --build $(BUILD) --target volukira_assetgen -j
	./$(BUILD)/tools/assetgen/volukira_assetgen .
